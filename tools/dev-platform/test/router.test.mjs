// The router core: a handler may read the request body itself although the router has read it already.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIn } from './harness.mjs';
import { readBody, sendJson } from '../platform.mjs';

const standIn = useStandIn();

test('a handler that reads the body again gets the same bytes', async () => {
  standIn.platform.route('POST', '/echo', async (req, res, { body }) => {
    const again = await readBody(req);
    sendJson(res, 200, { same: again.equals(body), text: again.toString('utf8') });
  });
  const reply = await standIn.request('POST', '/echo', { rawBody: 'привіт' });
  assert.deepEqual(reply.json, { same: true, text: 'привіт' });
});
