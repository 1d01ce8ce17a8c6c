// Replies of the API: JSON values, the platform's error body {"error": {"code", "message", "details"}}
// with the message in the request's language, and the padding and streaming of the size scenarios.
import { errorMessage, fieldMessage } from './messages.mjs';

/** A refusal of the API; `fields` maps a rejected field to its message key and ends up in details. */
export class ApiFailure extends Error {
  constructor(status, code, { fields, details } = {}) {
    super(code);
    this.status = status;
    this.code = code;
    this.fields = fields;
    this.details = details;
  }
}

export const fail = (status, code, extra) => new ApiFailure(status, code, extra);
export const invalid = (fields) => new ApiFailure(400, 'validation_failed', { fields });

/** A reply with a status other than 200 (`value` undefined: no body). */
export class Reply {
  constructor(status, value) {
    this.status = status;
    this.value = value;
  }
}

export const created = (value) => new Reply(201, value);
export const noContent = () => new Reply(204, undefined);

export function errorBody(failure, locale) {
  const error = { code: failure.code, message: errorMessage(failure.code, locale) };
  if (failure.fields) {
    const named = Object.entries(failure.fields).map(([name, key]) => [name, fieldMessage(key, locale)]);
    error.details = { fields: Object.fromEntries(named) };
  } else if (failure.details !== undefined) {
    error.details = failure.details;
  }
  return { error };
}

/** The request body as JSON: undefined when empty; a 400 bad_json failure when it does not parse. */
export function jsonBody(body) {
  const text = body.toString('utf8');
  if (text.trim() === '') return undefined;
  try {
    return JSON.parse(text);
  } catch {
    throw fail(400, 'bad_json');
  }
}

const CHUNK = 64 * 1024;

/** Sends a value (undefined: no body) under the size switches of the scenario. */
export function sendApiValue(res, status, value, { oversized = null, chunked = false } = {}) {
  if (value === undefined) {
    res.writeHead(status);
    res.end();
    return;
  }
  let text = JSON.stringify(value);
  const size = Buffer.byteLength(text);
  if (oversized && size < oversized) text += ' '.repeat(oversized - size);
  const bytes = Buffer.from(text);
  if (!chunked) {
    res.writeHead(status, { 'content-type': 'application/json', 'content-length': bytes.length });
    res.end(bytes);
    return;
  }
  res.writeHead(status, { 'content-type': 'application/json' });
  for (let at = 0; at < bytes.length; at += CHUNK) res.write(bytes.subarray(at, at + CHUNK));
  res.end();
}
