#!/usr/bin/env node
// Local stand-in for the KELU Velka platform: API, web pages, update host. Loopback only.
//
//   node tools/dev-platform/server.mjs [--port N]     (N = 0 picks a free port; the first line printed is
//                                                     "listening on http://127.0.0.1:PORT")
import { startPlatform } from './platform.mjs';

const i = process.argv.indexOf('--port');
const port = i > 0 ? Number(process.argv[i + 1]) : Number(process.env.VELKA_DEV_PORT ?? 47611);
const { platform } = await startPlatform({ port });
console.log(`listening on ${platform.origin}`);
