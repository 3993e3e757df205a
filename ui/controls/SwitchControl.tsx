import './controls.css';

export interface SwitchControlProps {
  checked: boolean;
  label: string;
  onChange: (checked: boolean) => void;
}

/** An on/off switch; the visible label text toggles it too (the row is a label element). */
export function SwitchControl({ checked, label, onChange }: SwitchControlProps) {
  return (
    <label class="miraq-switch-row">
      <button type="button" role="switch" class="miraq-switch" aria-checked={checked} aria-label={label} onClick={() => onChange(!checked)}>
        <span class="miraq-switch-knob" />
      </button>
      <span class="miraq-switch-label">{label}</span>
    </label>
  );
}
