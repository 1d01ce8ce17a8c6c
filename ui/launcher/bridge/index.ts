export { bridge, type Bridge } from './bridge';
export type * from './commands';
export { hasErrorCode, nativeErrorText } from './errors';
export { inApp } from './inApp';
export { platformApi } from './platformApi';
export { previewOnly } from './previewOnly';
export { setSessionEndedHandler } from './sessionEnded';
export { inAppTransport, previewTransport } from './transports';
