export interface PlatformErrorFields {
  code?: string;
  message?: string;
  details?: unknown;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function nonEmptyText(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

// Reads {"error": {"code", "message", "details"}} from a reply body without trusting its shape: the error
// entry counts only when it is an object, and code and message only when they are non-empty texts.
export function platformErrorFields(json: unknown): PlatformErrorFields {
  if (!isRecord(json) || !isRecord(json.error)) return {};
  const { code, message, details } = json.error;
  return { code: nonEmptyText(code), message: nonEmptyText(message), details };
}

// The same rule for a rejected native command: only an object can carry a code or a message.
export function rejectionFields(reason: unknown): { code?: string; message?: string } {
  if (!isRecord(reason)) return {};
  return { code: nonEmptyText(reason.code), message: nonEmptyText(reason.message) };
}
