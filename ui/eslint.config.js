// Lint of the interface (TypeScript, React) and of the tools beside it (Node scripts). Run from the
// repository root so both trees share this one config: `npm run lint` (or `npm run lint -- --fix`).
import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default tseslint.config(
  { ignores: ['ui/dist/**', 'ui/node_modules/**', '**/build/**', '**/build-*/**'] },
  js.configs.recommended,
  {
    files: ['ui/**/*.{ts,tsx}'],
    extends: [tseslint.configs.recommended, reactHooks.configs.flat['recommended-latest']],
    languageOptions: { globals: globals.browser },
    rules: {
      // The hooks keep their latest callbacks in refs written during render (the latest-value pattern);
      // this rule asks for the React Compiler's purity model, and the interface is not built with it.
      'react-hooks/refs': 'off',
      // Effects copy values that arrive later (a saved copy, a first-seen time) into state on purpose;
      // this rule, too, serves the React Compiler, which the build does not use.
      'react-hooks/set-state-in-effect': 'off',
      // Reports where the React Compiler would skip a component with hand-written memoization; without the
      // compiler the useMemo calls are the memoization, and their dependency lists are checked above.
      'react-hooks/preserve-manual-memoization': 'off',
    },
  },
  {
    // The interface's Node side: its build configs, test setup and e2e drivers.
    files: ['ui/*.ts', 'ui/e2e/**/*.ts', 'ui/scripts/**'],
    languageOptions: { globals: globals.node },
  },
  {
    // The e2e drivers are no React code: their use* helpers register test hooks, and the functions
    // they hand to the page run in the browser.
    files: ['ui/e2e/**'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
    rules: { 'react-hooks/rules-of-hooks': 'off' },
  },
  {
    files: ['tools/**/*.mjs', 'ui/**/*.mjs'],
    languageOptions: { globals: globals.node, sourceType: 'module' },
  },
);
