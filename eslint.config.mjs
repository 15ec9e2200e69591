// The lint of every JS file of the project (eslint's recommended rules),
// with the globals each kind of file really has: the page's modules run in
// the browser, the tools and tests in Node (their page.evaluate callbacks in
// the page, so the tests see both), the offline worker in a service worker
// and the host imports in Emscripten's library scope.
import js from '@eslint/js';
import globals from 'globals';

export default [
  // The build's output (Emscripten's glue, the bundled page) is not ours.
  { ignores: ['build/**'] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022, sourceType: 'module' },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
  {
    files: ['frontends/web/www/**/*.js', 'frontends/web/test_hook/**/*.js', 'frontends/web/tests/fixtures/**/*.js'],
    languageOptions: {
      globals: {
        ...globals.browser,
        // The game's Emscripten glue, loaded by a classic script before the page's modules.
        createFruitTrails: 'readonly',
      },
    },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    files: ['frontends/web/tests/**/*.mjs', 'frontends/web/bench/**/*.mjs'],
    languageOptions: { globals: { ...globals.browser } },
  },
  {
    files: ['frontends/web/offline_worker.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.serviceworker,
        // Written above the worker's text by ship_site.mjs.
        CACHE_NAME: 'readonly',
        BUILD_FILES: 'readonly',
      },
    },
  },
  {
    files: ['frontends/web/host_imports.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        // Emscripten's library scope (emcc --js-library).
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Module: 'readonly',
        UTF8ToString: 'readonly',
        stringToUTF8: 'readonly',
        lengthBytesUTF8: 'readonly',
      },
    },
  },
];
