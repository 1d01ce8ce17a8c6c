import { rejectionFields } from '../../shared/api/errorBody';
import type { Transport, TransportReply } from '../../shared/api/transport';
import { invoke } from '../invoke';
import { getLocaleHelpers } from '../locale/localeHelpers';
import type { ApiResponse } from './commands';
import { notifySessionEnded } from './sessionEnded';

// Inside the launcher every platform request goes through the api_request command. Native failures become
// replies in the platform's error shape, so the client maps them like any other error.
export const inAppTransport: Transport = async (method, path, body, headers) => {
  let response: ApiResponse;
  try {
    response = await invoke('api_request', { method, path, body: body ?? null, headers: headers ?? null });
  } catch (reason) {
    return nativeFailureReply(reason);
  }
  if (response.sessionEnded === true) notifySessionEnded();
  const { status, json, retryAfter } = response;
  return isWholeSeconds(retryAfter) ? { status, json, retryAfter } : { status, json };
};

function isWholeSeconds(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value >= 0;
}

function nativeFailureReply(reason: unknown): TransportReply {
  // A rejection that is not an object (the host's refusal text) carries neither code nor message.
  const { code, message } = rejectionFields(reason);
  // The client's own no-connection text replaces the native one.
  if (code === 'network') return { status: 0, json: null };
  const helpers = getLocaleHelpers();
  return {
    status: 400,
    json: {
      error: {
        code: code ?? 'native',
        message: message ? helpers.native(code, message) : helpers.t('error.native'),
      },
    },
  };
}

// In an ordinary browser the development server answers the platform's read-only routes under
// "/preview-api" on the page's own origin; nothing is changed from the preview.
export const previewTransport: Transport = async (method, path, _body, headers) => {
  if (method !== 'GET') {
    return { status: 401, json: { error: { code: 'preview', message: getLocaleHelpers().t('preview.actions') } } };
  }
  let response: Response;
  try {
    response = await fetch(`/preview-api${path}`, { method, headers });
  } catch {
    return { status: 0, json: null };
  }
  let json: unknown;
  try {
    json = JSON.parse(await response.text());
  } catch {
    json = null;
  }
  return { status: response.status, json };
};
