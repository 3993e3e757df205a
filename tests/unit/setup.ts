import { configure } from '@testing-library/preact';

// Polls end as soon as their condition holds; the bound only has to outlast a loaded machine,
// where a chapter's rows are drawn in several tasks and one second is not enough.
configure({ asyncUtilTimeout: 10_000 });
