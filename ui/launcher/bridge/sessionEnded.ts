// The interface root installs the handler that runs when a platform reply says the session has ended.
let handler: (() => void) | null = null;

export function setSessionEndedHandler(next: (() => void) | null): void {
  handler = next;
}

export function notifySessionEnded(): void {
  handler?.();
}
