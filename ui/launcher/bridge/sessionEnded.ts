// The error code of a native command whose own platform request ended the stored session.
export const SESSION_ENDED_CODE = 'session_ended';

// The interface root installs the handler that runs when a platform reply says the session has ended.
let handler: (() => void) | null = null;

export function setSessionEndedHandler(next: (() => void) | null): void {
  handler = next;
}

export function notifySessionEnded(): void {
  handler?.();
}
