/** Seconds over which the chime fades from 0.08 to near silence. */
const TONE_FADE_SEC = 0.35;
/** The oscillator stops just after the fade so no click is heard. */
const TONE_STOP_SEC = 0.36;
/** The context is closed once the tone has surely finished. */
const TONE_CLOSE_MS = 450;

type AudioContextCtor = new () => AudioContext;

function audioContextCtor(): AudioContextCtor | undefined {
  const g = globalThis as { AudioContext?: AudioContextCtor; webkitAudioContext?: AudioContextCtor };
  return g.AudioContext ?? g.webkitAudioContext;
}

/**
 * Plays one short sine chime and returns at once. Each chime has its own short-lived context,
 * so reminders and the tasbih never hold audio resources. Without audio support nothing sounds.
 */
export function playTone(frequencyHz = 528): void {
  let ctx: AudioContext | undefined;
  try {
    const Ctor = audioContextCtor();
    if (!Ctor) return;
    ctx = new Ctor();
    const osc = ctx.createOscillator();
    const gain = ctx.createGain();
    osc.type = 'sine';
    osc.frequency.value = frequencyHz;
    const now = ctx.currentTime;
    gain.gain.setValueAtTime(0.08, now);
    gain.gain.exponentialRampToValueAtTime(0.0001, now + TONE_FADE_SEC);
    osc.connect(gain);
    gain.connect(ctx.destination);
    osc.start(now);
    osc.stop(now + TONE_STOP_SEC);
    const opened = ctx;
    setTimeout(() => {
      opened.close().catch(() => undefined);
    }, TONE_CLOSE_MS);
  } catch {
    // A chime that cannot be made is skipped; release whatever was opened.
    try {
      ctx?.close().catch(() => undefined);
    } catch {
      /* nothing to release */
    }
  }
}
