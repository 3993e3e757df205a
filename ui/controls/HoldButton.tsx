import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './controls.css';

export interface HoldButtonProps {
  label: string;
  holdingLabel?: string;
  holdMs?: number;
  className?: string;
  ariaLabel?: string;
  icon?: ComponentChildren;
  disabled?: boolean;
  onConfirm: () => void;
}

/** A destructive action that runs only after the button has been held for `holdMs`. */
export function HoldButton({
  label,
  holdingLabel = fixedEnglish.holdToConfirm,
  holdMs = 900,
  className = 'btn btn-danger',
  ariaLabel,
  icon,
  disabled = false,
  onConfirm,
}: HoldButtonProps) {
  const [isHolding, setHolding] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const confirmRef = useRef(onConfirm);
  confirmRef.current = onConfirm;

  const stop = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    setHolding(false);
  };
  const start = () => {
    if (disabled || timer.current !== null) return;
    setHolding(true);
    timer.current = setTimeout(() => {
      timer.current = null;
      setHolding(false);
      confirmRef.current();
    }, holdMs);
  };

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const isHoldKey = (event: KeyboardEvent) => event.key === 'Enter' || event.key === ' ';

  return (
    <button
      type="button"
      class={`hold-btn ${className}`}
      data-holding={isHolding ? 'true' : undefined}
      style={{ '--hold-ms': `${holdMs}ms` }}
      aria-label={ariaLabel ?? label}
      disabled={disabled}
      onPointerDown={(event) => {
        if (event.button === 0) start();
      }}
      onPointerUp={stop}
      onPointerLeave={stop}
      onPointerCancel={stop}
      onKeyDown={(event) => {
        if (!isHoldKey(event)) return;
        // Enter would otherwise click at once; a held key repeats, which must not restart anything.
        event.preventDefault();
        if (!event.repeat) start();
      }}
      onKeyUp={(event) => {
        if (isHoldKey(event)) stop();
      }}
      onBlur={stop}
    >
      <span class="hold-btn-fill" aria-hidden="true" />
      {icon ? <span class="hold-btn-icon">{icon}</span> : null}
      {isHolding || label ? <span class="hold-btn-label">{isHolding ? holdingLabel : label}</span> : null}
    </button>
  );
}
