import { createProfile } from './profile';
import type { AccountsDocument, Profile } from './types';

/** The active profile: the one named by `activeProfileId`, else the first. */
export function activeProfileOf(doc: AccountsDocument): Profile {
  return doc.profiles.find((p) => p.id === doc.activeProfileId) ?? doc.profiles[0];
}

/** A document with one new profile, active. */
export function freshDocument(name: string, now: Date = new Date()): AccountsDocument {
  const profile = createProfile(name, 0, now);
  return { activeProfileId: profile.id, profiles: [profile] };
}

export function switchProfile(doc: AccountsDocument, profileId: string): AccountsDocument {
  return { ...doc, activeProfileId: profileId };
}

/** Appends a new active profile; its colour follows the number of profiles before it. */
export function addProfile(doc: AccountsDocument, name: string, now: Date = new Date()): AccountsDocument {
  const profile = createProfile(name, doc.profiles.length, now);
  return { activeProfileId: profile.id, profiles: [...doc.profiles, profile] };
}

/** Removes a profile unless it is the last one; the first remaining becomes active if needed. */
export function deleteProfile(doc: AccountsDocument, profileId: string): AccountsDocument {
  if (doc.profiles.length <= 1 || !doc.profiles.some((p) => p.id === profileId)) return doc;
  const profiles = doc.profiles.filter((p) => p.id !== profileId);
  const wasActive = activeProfileOf(doc).id === profileId;
  return { activeProfileId: wasActive ? profiles[0].id : doc.activeProfileId, profiles };
}

/** Replaces the active profile with `update` of it. */
export function updateActiveProfile(doc: AccountsDocument, update: (profile: Profile) => Profile): AccountsDocument {
  const active = activeProfileOf(doc);
  const next = update(active);
  return { ...doc, profiles: doc.profiles.map((p) => (p === active ? next : p)) };
}
