// Property tests of the backup importer: any file text is read safely, accepted exactly when its
// top-level shape is right, and an accepted document has every field the views read.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { backupText, parseBackup } from './backup';
import { createProfile } from './profile';
import { applyProgress } from './progress';
import type { AccountsDocument } from './types';
import { profileFieldNames } from './testing/damagedFields';

// Profiles from old, foreign or damaged backups: known fields with values of any JSON type.
const looseProfile = fc.dictionary(fc.constantFrom(...profileFieldNames), fc.jsonValue({ maxDepth: 2 }), { maxKeys: 8 });
const backupLike = fc.record(
  {
    activeProfileId: fc.oneof(fc.string(), fc.jsonValue({ maxDepth: 1 })),
    profiles: fc.oneof(fc.array(fc.oneof(looseProfile, fc.jsonValue({ maxDepth: 1 })), { maxLength: 4 }), fc.jsonValue({ maxDepth: 1 })),
  },
  { requiredKeys: [] },
);
const anyText = fc.oneof(
  fc.string(),
  fc.jsonValue().map((v) => JSON.stringify(v)),
  backupLike.map((v) => JSON.stringify(v)),
  // Truncated exports.
  backupLike.chain((v) => {
    const text = JSON.stringify(v);
    return fc.nat({ max: text.length }).map((n) => text.slice(0, n));
  }),
);

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function shapeIsAccepted(text: string): boolean {
  let v: unknown;
  try {
    v = JSON.parse(text);
  } catch {
    return false;
  }
  return (
    isRecord(v) &&
    typeof v.activeProfileId === 'string' &&
    v.activeProfileId !== '' &&
    Array.isArray(v.profiles) &&
    v.profiles.some(isRecord)
  );
}

describe('parseBackup under any file text', () => {
  it('accepts exactly the documents of the right shape, and completes every profile', () => {
    fc.assert(
      fc.property(anyText, (text) => {
        const doc = parseBackup(text);
        expect(doc !== null).toBe(shapeIsAccepted(text));
        expect(Object.getOwnPropertyNames(Object.prototype)).not.toContain('polluted');
        if (!doc) return;
        expect(doc.activeProfileId).not.toBe('');
        expect(doc.profiles.length).toBeGreaterThan(0);
        for (const p of doc.profiles) {
          expect(Object.getPrototypeOf(p)).toBe(Object.prototype);
          for (const field of ['id', 'name', 'avatarColor'] as const) expect(p[field]).toMatch(/./);
          for (const field of ['createdAt', 'lastActiveDate'] as const) expect(typeof p[field]).toBe('string');
          for (const field of [
            'dailyGoalAyahs',
            'dailyGoalMinutes',
            'streakDays',
            'totalAyahsRead',
            'totalMinutesListened',
            'totalTasbihCount',
          ] as const) {
            expect(Number.isFinite(p[field])).toBe(true);
          }
          for (const field of ['memorizedSurahs', 'bookmarks', 'reminders'] as const) expect(Array.isArray(p[field])).toBe(true);
          for (const field of ['notes', 'activityLog', 'settings', 'prayerConfig', 'lastRead'] as const) {
            expect(isRecord(p[field])).toBe(true);
          }
        }
      }),
      { numRuns: 500 },
    );
  });

  it('leaves the object prototype alone whatever the file names its members', () => {
    fc.assert(
      fc.property(fc.constantFrom('__proto__', 'constructor', 'prototype'), fc.jsonValue({ maxDepth: 1 }), (name, value) => {
        const text = `{"activeProfileId":"a","profiles":[{"${name}":{"polluted":${JSON.stringify(value)}},"settings":{"${name}":{"polluted":1}}}]}`;
        parseBackup(text);
        expect(({} as Record<string, unknown>).polluted).toBeUndefined();
      }),
    );
  });

  it('reads back every exported document unchanged', () => {
    const event = fc.record({ ayahs: fc.nat(300), minutes: fc.nat(90), adhkar: fc.nat(5), tasbih: fc.nat(100) }, { requiredKeys: [] });
    const profile = fc
      .tuple(fc.string({ maxLength: 20 }), fc.nat(7), fc.array(event, { maxLength: 4 }), fc.integer({ min: 0, max: 4e11 }))
      .map(([name, colour, events, ms]) =>
        events.reduce((p, e) => applyProgress(p, e), createProfile(name, colour, new Date(1.6e12 + ms))),
      );
    fc.assert(
      fc.property(fc.array(profile, { minLength: 1, maxLength: 3 }), fc.nat(), (profiles, pick) => {
        const doc: AccountsDocument = { activeProfileId: profiles[pick % profiles.length].id, profiles };
        expect(parseBackup(backupText(doc))).toEqual(doc);
      }),
      { numRuns: 100 },
    );
  });
});
