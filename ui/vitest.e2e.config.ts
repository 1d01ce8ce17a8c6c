import { defineConfig } from 'vitest/config';

// Browser tests: the built interface in Debian's Chromium, served on loopback.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    globalSetup: ['./e2e/support/buildOnce.ts'],
    // The limit only ends a test that hangs: the accessibility scan of every state takes half a minute on
    // a machine busy with other work, and each wait for the page lasts until the test's limit.
    testTimeout: 300_000,
    hookTimeout: 300_000,
    fileParallelism: false,
  },
});
