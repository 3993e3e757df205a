import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { playTone } from '../audio/playTone';
import { t } from '../i18n/t';
import type { UiLanguage } from '../i18n/strings';
import { adhkarCollection, tasbihPresets, zikrCategories, type ZikrCategory } from './adhkar';
import { COMPLETE_TONE_HZ, PULSE_MS, shouldCountSpace, tapEntry, tapTasbih } from './tasbih';
import { TasbihStage } from './TasbihStage';
import { ZikrCard } from './ZikrCard';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './AdhkarView.css';

/**
 * Props of the "adhkar" view. The shell wires them as:
 * `totalTasbihCount` = the active profile's `totalTasbihCount`,
 * `onIncrementTasbih(n)` = applyProgress with {tasbih: n} on the active profile,
 * `onCompleteZikr()` = applyProgress with {adhkar: 1}.
 * All counting state is the view's own and starts afresh on every mount.
 */
export interface AdhkarViewProps {
  uiLanguage: UiLanguage;
  totalTasbihCount: number;
  onIncrementTasbih: (count: number) => void;
  onCompleteZikr: () => void;
}

export function AdhkarView({ uiLanguage, totalTasbihCount, onIncrementTasbih, onCompleteZikr }: AdhkarViewProps) {
  const [category, setCategory] = useState<ZikrCategory>('morning');
  const [entryCounts, setEntryCounts] = useState<Record<string, number>>({});
  const [presetIndex, setPresetIndex] = useState(0);
  const [counter, setCounter] = useState(0);
  const [isSoundOn, setSoundOn] = useState(true);
  const [isPulsing, setPulsing] = useState(false);

  // Taps can arrive faster than renders (held Space, quick clicks); the refs
  // hold the values the next tap must build on.
  const counterRef = useRef(0);
  const entryCountsRef = useRef<Record<string, number>>({});
  const pulseTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const latest = useRef({ presetIndex, isSoundOn, onIncrementTasbih, onCompleteZikr });
  latest.current = { presetIndex, isSoundOn, onIncrementTasbih, onCompleteZikr };

  const tapTasbihCounter = () => {
    const { presetIndex: index, isSoundOn: sound, onIncrementTasbih: increment } = latest.current;
    const tap = tapTasbih(counterRef.current, tasbihPresets[index].target);
    counterRef.current = tap.counter;
    setCounter(tap.counter);
    increment(1);
    if (tap.isCycleEnd) {
      setPulsing(true);
      clearTimeout(pulseTimer.current);
      pulseTimer.current = setTimeout(() => setPulsing(false), PULSE_MS);
    }
    if (sound) playTone(tap.toneHz);
  };

  const resetCounter = () => {
    counterRef.current = 0;
    setCounter(0);
  };

  const selectPreset = (index: number) => {
    setPresetIndex(index);
    latest.current.presetIndex = index;
    resetCounter();
  };

  const tapZikr = (id: string, targetCount: number) => {
    const tap = tapEntry(entryCountsRef.current[id] ?? 0, targetCount);
    if (!tap) return;
    entryCountsRef.current = { ...entryCountsRef.current, [id]: tap.count };
    setEntryCounts(entryCountsRef.current);
    if (tap.isComplete) {
      latest.current.onCompleteZikr();
      if (latest.current.isSoundOn) playTone(COMPLETE_TONE_HZ);
    }
  };

  const tapRef = useRef(tapTasbihCounter);
  tapRef.current = tapTasbihCounter;
  // A layout effect so the listener is gone the moment the view unmounts
  // (plain effect cleanups run a frame later).
  useLayoutEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!shouldCountSpace(event.code, document)) return;
      event.preventDefault();
      tapRef.current();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      clearTimeout(pulseTimer.current);
    };
  }, []);

  const entries = adhkarCollection.filter((e) => e.category === category);
  return (
    <section class="adhkar-view" aria-label={t(uiLanguage, 'navAdhkar')}>
      <header class="adhkar-header">
        <h1 class="view-title">{t(uiLanguage, 'navAdhkar')}</h1>
        <label class="adhkar-sound">
          <input type="checkbox" checked={isSoundOn} onChange={(e) => setSoundOn(e.currentTarget.checked)} />
          <span>{fixedEnglish.soundChime}</span>
        </label>
      </header>
      <TasbihStage
        uiLanguage={uiLanguage}
        presetIndex={presetIndex}
        counter={counter}
        isPulsing={isPulsing}
        totalTasbihCount={totalTasbihCount}
        onSelectPreset={selectPreset}
        onTap={tapTasbihCounter}
        onReset={resetCounter}
      />
      <div class="adhkar-segmented adhkar-categories" role="group" aria-label={fixedEnglish.adhkarCategory}>
        {zikrCategories.map((c) => (
          <button key={c.id} type="button" class="adhkar-segment" aria-pressed={c.id === category} onClick={() => setCategory(c.id)}>
            {t(uiLanguage, c.labelKey)}
          </button>
        ))}
      </div>
      <div class="zikr-list">
        {entries.map((entry) => (
          <ZikrCard key={entry.id} entry={entry} count={entryCounts[entry.id] ?? 0} onTap={() => tapZikr(entry.id, entry.targetCount)} />
        ))}
      </div>
    </section>
  );
}
