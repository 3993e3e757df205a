import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, expect, it, vi } from 'vitest';
import { SwitchControl } from './SwitchControl';

afterEach(cleanup);

it.each([
  ['the switch', () => screen.getByRole('switch')],
  ['its label text', () => screen.getByText('Show verse translations')],
])('toggles when %s is clicked', (_, target) => {
  const onChange = vi.fn();
  render(<SwitchControl checked label="Show verse translations" onChange={onChange} />);
  expect(screen.getByRole('switch', { name: 'Show verse translations' }).getAttribute('aria-checked')).toBe('true');
  fireEvent.click(target());
  expect(onChange.mock.calls).toEqual([[false]]);
});
