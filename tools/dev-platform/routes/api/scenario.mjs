// Failure and load scenarios of the platform API. Tests switch them with POST /__scenario and a JSON
// object that is merged into the current switches; a key sent as null (or false) switches it off again.
//
// Switches of the router core (apply to every request except /__*: API, /health and web pages alike):
//   failAll: <status>      answer every request with this status and {"error": {"code": "scenario", ...}}
//   delayMs: <ms>          wait this long before answering any request
//
// Switches of the API (apply to /v1/... and to the browser-preview mirror /preview-api/v1/...):
//   apiFail: <status>      every API route answers this status with the platform's error body in the
//                          request's language: 503 gives code "unavailable", 401 gives "invalid_token"
//                          (the session-ended path), any other status code "scenario"
//   oversized: true|<n>    every API reply with a body is padded with trailing blanks (still valid JSON)
//                          to 1,048,577 bytes (one byte over 1 MiB) for true, or to exactly n bytes
//   chunked: true          API replies are streamed in 64 KiB chunks without a Content-Length
//   catalogSize: <n>       the catalog holds n servers: the fixture servers, then generated ones
//                          (n = 200 for the benchmark); favourites, pages and history follow it
//   paymentMethods: [...]  replaces the payment methods of GET /v1/platform; [] closes purchases
//
// Example: curl -X POST http://127.0.0.1:47611/__scenario -d '{"apiFail": 503}'
//          curl -X POST http://127.0.0.1:47611/__scenario -d '{"apiFail": null}'

export const OVER_ONE_MIB = 1024 * 1024 + 1;

/** The API switches in force, with off switches normalised to null. */
export function apiScenario(platform) {
  const s = platform.scenario;
  return {
    apiFail: Number.isInteger(s.apiFail) && s.apiFail >= 400 && s.apiFail <= 599 ? s.apiFail : null,
    oversized: s.oversized === true ? OVER_ONE_MIB : Number.isInteger(s.oversized) && s.oversized > 0 ? s.oversized : null,
    chunked: s.chunked === true,
    catalogSize: Number.isInteger(s.catalogSize) && s.catalogSize > 0 ? s.catalogSize : null,
    paymentMethods: Array.isArray(s.paymentMethods) ? s.paymentMethods : null,
  };
}
