import { sendJson } from '../platform.mjs';

export default function register(platform) {
  platform.route('GET', '/health', (req, res) => sendJson(res, 200, { status: 'ok' }));
}
