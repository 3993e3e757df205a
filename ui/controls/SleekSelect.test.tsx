import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SleekSelect, type SelectOption } from './SleekSelect';

afterEach(cleanup);

const options: SelectOption[] = [
  { value: 'a', label: 'Alabaster', sublabel: 'Warm white' },
  { value: 'm', label: 'Mushaf Paper', disabled: true },
  { value: 'o', label: 'OLED Night', sublabel: 'True black' },
];

function setup(props: Partial<Parameters<typeof SleekSelect>[0]> = {}) {
  const onChange = vi.fn();
  const view = render(<SleekSelect value="a" options={options} onChange={onChange} ariaLabel="Palette" {...props} />);
  const trigger = screen.getByRole('combobox', { name: 'Palette' });
  return { onChange, trigger, view };
}

const highlighted = () => document.querySelector('.sleek-select-option.is-highlighted')?.textContent;

describe('SleekSelect', () => {
  it('shows the first option when the value is not among the options', () => {
    const { trigger } = setup({ value: 'zzz' });
    expect(trigger.textContent).toBe('Alabaster');
    expect(trigger.getAttribute('aria-haspopup')).toBe('listbox');
  });

  it('opens on the current value and chooses by click, closing the menu', () => {
    const { trigger, onChange } = setup({ value: 'o' });
    fireEvent.click(trigger);
    expect(trigger.getAttribute('aria-expanded')).toBe('true');
    expect(highlighted()).toContain('OLED Night');
    expect(screen.getByRole('option', { name: /OLED Night/ }).getAttribute('aria-selected')).toBe('true');
    fireEvent.click(screen.getByRole('option', { name: /Alabaster/ }));
    expect(onChange).toHaveBeenCalledWith('a');
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('moves the highlight with the arrows, stopping at both ends, and ignores Enter on a disabled option', () => {
    const { trigger, onChange } = setup();
    fireEvent.keyDown(trigger, { key: 'ArrowDown' });
    expect(screen.getByRole('listbox')).toBeTruthy();
    fireEvent.keyDown(trigger, { key: 'ArrowUp' });
    expect(highlighted()).toContain('Alabaster');
    fireEvent.keyDown(trigger, { key: 'ArrowDown' });
    expect(highlighted()).toContain('Mushaf Paper');
    fireEvent.keyDown(trigger, { key: 'Enter' });
    expect(onChange).not.toHaveBeenCalled();
    expect(screen.getByRole('listbox')).toBeTruthy();
    fireEvent.keyDown(trigger, { key: 'ArrowDown' });
    fireEvent.keyDown(trigger, { key: 'ArrowDown' });
    expect(highlighted()).toContain('OLED Night');
    fireEvent.keyDown(trigger, { key: 'Enter' });
    expect(onChange).toHaveBeenCalledWith('o');
  });

  it('ignores clicks on a disabled option', () => {
    const { trigger, onChange } = setup();
    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole('option', { name: /Mushaf Paper/ }));
    expect(onChange).not.toHaveBeenCalled();
  });

  it.each(['ArrowUp', 'Enter', ' '])('opens with %j while closed', (key) => {
    const { trigger } = setup();
    fireEvent.keyDown(trigger, { key });
    expect(trigger.getAttribute('aria-expanded')).toBe('true');
  });

  it('filters by label or sublabel, focuses the search field, and shows "No matching options"', async () => {
    const { trigger, onChange } = setup({ searchable: true });
    fireEvent.click(trigger);
    const search = screen.getByPlaceholderText('Filter options...');
    await Promise.resolve();
    expect(document.activeElement).toBe(search);
    fireEvent.input(search, { target: { value: '  BLACK ' } });
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['OLED NightTrue black']);
    fireEvent.input(search, { target: { value: 'nothing like it' } });
    expect(screen.getByText('No matching options')).toBeTruthy();
    fireEvent.keyDown(search, { key: 'Enter' });
    expect(onChange).not.toHaveBeenCalled();
  });

  it('closes on Escape without letting the key reach outer listeners, and clears the search', () => {
    const outer = vi.fn();
    document.addEventListener('keydown', outer);
    const { trigger } = setup({ searchable: true });
    fireEvent.click(trigger);
    const search = screen.getByPlaceholderText('Filter options...');
    fireEvent.input(search, { target: { value: 'oled' } });
    fireEvent.keyDown(search, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(outer).not.toHaveBeenCalled();
    fireEvent.click(trigger);
    expect(screen.getAllByRole('option')).toHaveLength(3);
    document.removeEventListener('keydown', outer);
  });

  it('closes on a pointer press outside', () => {
    const { trigger } = setup();
    fireEvent.click(trigger);
    fireEvent.pointerDown(trigger);
    expect(screen.getByRole('listbox')).toBeTruthy();
    fireEvent.pointerDown(document.body);
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('tells a screen reader its value and the option the arrows are on, from the trigger or the search field', () => {
    const { trigger } = setup({ value: 'o' });
    expect(trigger.getAttribute('role')).toBe('combobox');
    expect(trigger.textContent).toBe('OLED Night');
    expect(trigger.hasAttribute('aria-activedescendant')).toBe(false);
    fireEvent.keyDown(trigger, { key: 'ArrowDown' });
    const named = () => document.getElementById(trigger.getAttribute('aria-activedescendant') ?? '')?.textContent;
    expect(trigger.getAttribute('aria-controls')).toBe(screen.getByRole('listbox').id);
    expect(named()).toBe('OLED NightTrue black');
    fireEvent.keyDown(trigger, { key: 'ArrowUp' });
    expect(named()).toBe('Mushaf Paper');
    cleanup();

    const searchable = setup({ searchable: true });
    fireEvent.click(searchable.trigger);
    const search = screen.getByRole('combobox', { name: 'Filter options...' });
    expect(search.getAttribute('aria-controls')).toBe(screen.getByRole('listbox').id);
    fireEvent.keyDown(search, { key: 'ArrowDown' });
    expect(document.getElementById(search.getAttribute('aria-activedescendant')!)?.textContent).toBe('Mushaf Paper');
    fireEvent.input(search, { target: { value: 'black' } });
    expect(document.getElementById(search.getAttribute('aria-activedescendant')!)?.textContent).toBe('OLED NightTrue black');
  });
});
