import { defineConfig } from 'vitest/config';

// The built files are embedded into the executable, so the output is kept to what the page loads:
// one script chunk, one style sheet, the fonts and the icon; no public folder and no source maps.
export default defineConfig({
  publicDir: false,
  // `vite` serves the browser preview; the platform stand-in answers its read-only API under /preview-api.
  server: {
    host: '127.0.0.1',
    proxy: { '/preview-api': process.env.VELKA_DEV_ORIGIN ?? 'http://127.0.0.1:47611' },
  },
  build: {
    outDir: process.env.VELKA_UI_OUT ?? 'dist',
    emptyOutDir: true,
    sourcemap: false,
    target: 'es2022',
    cssCodeSplit: false,
    // One chunk and no preload links: the module preload polyfill would be dead code in the script.
    modulePreload: { polyfill: false },
    // Small fonts (the cyrillic-ext subsets) go inside the style sheet; the page icon stays a file because
    // the page links it by address.
    assetsInlineLimit: (file: string) => (file.endsWith('.png') ? false : undefined),
    rollupOptions: {
      output: { codeSplitting: false },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    setupFiles: ['./test-setup.ts'],
    exclude: ['node_modules/**', 'e2e/**'],
    // No test waits for real time (timers are faked, replies are resolved promises): the limit only ends
    // a test that hangs. A render that takes 0.5 s on a quiet machine takes several on one busy with other
    // work, so the limit is far above any test's own time rather than Vitest's 5 s.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
