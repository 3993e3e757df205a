// Field names for property tests of damaged documents: every field a fresh profile has (so a new
// field is covered as soon as it exists), and the names that would reach an object's prototype.
import { createProfile } from '../profile';

export const profileFieldNames: readonly string[] = [...Object.keys(createProfile('x', 0)), '__proto__', 'constructor'];
