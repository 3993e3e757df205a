import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';

export default tseslint.config(
  { ignores: ['build/', 'node_modules/', 'ui/data/', 'test-artifacts/'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    languageOptions: {
      globals: {
        window: 'readonly',
        document: 'readonly',
        console: 'readonly',
        process: 'readonly',
        setTimeout: 'readonly',
        clearTimeout: 'readonly',
        setInterval: 'readonly',
        clearInterval: 'readonly',
        URL: 'readonly',
        fetch: 'readonly',
        Buffer: 'readonly',
        TextEncoder: 'readonly',
        TextDecoder: 'readonly',
      },
    },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    // Preact's hooks follow React's rules; the plugin knows hooks by their use- names.
    files: ['ui/**/*.{ts,tsx}', 'tests/**/*.{ts,tsx}', 'bench/**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  {
    // Words a user reads come from the string tables or ui/i18n/fixedEnglish.ts, never from JSX.
    files: ['ui/**/*.tsx'],
    ignores: ['ui/**/*.test.tsx'],
    rules: {
      'no-restricted-syntax': [
        'error',
        {
          selector: 'JSXText[value=/\\p{L}/u]',
          message: 'Literal text in JSX: take it from the string tables or ui/i18n/fixedEnglish.ts.',
        },
        {
          selector: 'JSXExpressionContainer > Literal[value=/\\p{L}/u]',
          message: 'Literal text in JSX: take it from the string tables or ui/i18n/fixedEnglish.ts.',
        },
        {
          selector: 'JSXAttribute[name.name=/^(aria-label|aria-description|title|placeholder|alt)$/] > Literal[value=/\\p{L}/u]',
          message: 'Literal text in a read-out attribute: take it from the string tables or ui/i18n/fixedEnglish.ts.',
        },
      ],
    },
  },
  {
    // Only the storage layer may talk to the native bridge.
    files: ['ui/**/*.{ts,tsx}'],
    ignores: ['ui/storage/**'],
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: [{ group: ['**/storage/bridge*'], message: 'Use the storage layer, not the bridge.' }] },
      ],
    },
  },
);
