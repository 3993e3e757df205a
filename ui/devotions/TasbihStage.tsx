import { t } from '../i18n/t';
import type { UiLanguage } from '../i18n/strings';
import { tasbihPresets } from './adhkar';

export interface TasbihStageProps {
  uiLanguage: UiLanguage;
  presetIndex: number;
  counter: number;
  isPulsing: boolean;
  totalTasbihCount: number;
  onSelectPreset: (index: number) => void;
  onTap: () => void;
  onReset: () => void;
}

/** The phrase group, the round count button, Reset and the account's total. */
export function TasbihStage({
  uiLanguage,
  presetIndex,
  counter,
  isPulsing,
  totalTasbihCount,
  onSelectPreset,
  onTap,
  onReset,
}: TasbihStageProps) {
  const preset = tasbihPresets[presetIndex] ?? tasbihPresets[0];
  return (
    <div class="tasbih-stage">
      <div class="adhkar-segmented" role="group" aria-label={t(uiLanguage, 'digitalTasbih')}>
        {tasbihPresets.map((p, index) => (
          <button
            key={p.id}
            type="button"
            class="adhkar-segment"
            aria-pressed={index === presetIndex}
            onClick={() => onSelectPreset(index)}
          >
            {uiLanguage === 'ar' ? p.ar : p.en}
          </button>
        ))}
      </div>
      <p class="tasbih-phrase" dir="rtl" lang="ar">
        {preset.ar}
      </p>
      <button type="button" class={isPulsing ? 'tasbih-count confirm-pulse' : 'tasbih-count'} data-testid="tasbih-count" onClick={onTap}>
        <span class="tasbih-count-value">{counter}</span>
        <span class="tasbih-count-target adhkar-ltr">
          <span>/ </span>
          <span>{preset.target}</span>
        </span>
      </button>
      <div class="tasbih-footer">
        <button type="button" class="btn" onClick={onReset}>
          {t(uiLanguage, 'resetCounter')}
        </button>
        <span class="tasbih-total">
          {t(uiLanguage, 'tasbihTotal')}: {totalTasbihCount}
        </span>
      </div>
    </div>
  );
}
