// The fake's catalogues. Ids are the service's well-known ones; names are invented, and a few
// are chosen so that ordering by name must be locale-aware (accents, lower case).

const style = (name) => ({ name, language_name: 'english' });

/** Reciters in the service's (unordered) answer order; id 7 appears twice on purpose. */
export const reciterRows = [
  { id: 3, name: 'Bilal Haddad', style: 'Murattal' },
  { id: 12, name: 'Zaid Karam', style: 'Murattal' },
  { id: 7, name: 'Amir Salem', style: 'Murattal' },
  { id: 10, name: 'Samir Odeh', style: null },
  { id: 13, name: 'émile Nasser', style: 'Mujawwad' },
  { id: 1, name: 'Karim Aziz', style: 'Mujawwad' },
  { id: 97, name: 'Yusuf Darwish', style: null },
  { id: 2, name: 'Karim Aziz', style: 'Murattal' },
  { id: 7, name: 'Amir Salem (duplicate)', style: 'Murattal' },
  { id: 6, name: 'Omar Rahman', style: 'Murattal' },
  { id: 9, name: 'Hadi Mansour', style: 'Murattal' },
  { id: 4, name: 'Tariq Fahmy', style: 'Murattal' },
  { id: 5, name: 'Nabil Qasim', style: 'Murattal' },
  { id: 8, name: 'ayman Saleh', style: 'Mujawwad' },
];

export function reciters(language) {
  return reciterRows.map((r) => ({
    id: r.id,
    name: r.name,
    style: style(r.style),
    qirat: style('Hafs'),
    translated_name: { name: r.name, language_name: language === 'ar' ? 'arabic' : 'english' },
  }));
}

/** Per reciter: the slug of its audio path and the tone pitch its generated audio uses. */
export function reciterVoice(id) {
  const row = reciterRows.find((r) => r.id === id);
  if (!row) return null;
  return { slug: `reciter_${id}`, baseHz: 300 + ((id * 37) % 300), style: (row.style ?? 'murattal').toLowerCase() };
}

const translationRows = [
  [131, 'Clear English Rendering', 'Layla Hassan', 'english'],
  [19, 'Early English Rendering', 'Idris Pell', 'english'],
  [20, 'Standard English Rendering', 'Sahar Collective', 'english'],
  [84, 'Plain English Rendering', 'Musa Grant', 'english'],
  [85, 'Modern English Rendering', 'Hana Aldous', 'english'],
  [149, 'Concise English Rendering', 'Faris Webb', 'english'],
  [57, 'Latin Transliteration', 'Transliteration Team', 'english'],
  [97, 'Urdu Rendering', 'Anwar Siddiqi', 'urdu'],
  [54, 'Urdu Rendering, Second', 'Bashir Naqvi', 'urdu'],
  [33, 'Indonesian Rendering', 'Tim Terjemah', 'indonesian'],
  [134, 'Indonesian Rendering, Second', 'Tim Kajian', 'indonesian'],
  [31, 'Traduction française', 'Élodie Martin', 'french'],
  [79, 'Русский перевод', 'Ivan Petrov', 'russian'],
  [88, 'Përkthimi shqip', 'Arben Hoxha', 'albanian'],
  [87, 'Amharic Rendering', 'Dawit Tesfaye', 'amharic'],
  [161, 'Bengali Rendering', 'Rahim Uddin', 'bengali'],
];

export const translationIds = translationRows.map(([id]) => id);

export function translationName(id) {
  return translationRows.find(([rid]) => rid === id)?.[1] ?? null;
}

function resource([id, name, author_name, language_name], language) {
  const slug = name
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '');
  return {
    id,
    name,
    author_name,
    slug: slug || `resource-${id}`,
    language_name,
    translated_name: { name, language_name: language === 'ar' ? 'arabic' : 'english' },
  };
}

export function translations(language) {
  return translationRows.map((row) => resource(row, language));
}

const tafsirRows = [
  [168, 'Insights Commentary', 'Kamal Rashed', 'english'],
  [14, 'Classical Arabic Commentary', 'Abu Hamid', 'arabic'],
  [169, 'Concise English Commentary', 'Hafiz Umar', 'english'],
  [817, 'Thematic Commentary', 'Nadia Farouk', 'english'],
  [16, 'Brief Arabic Commentary', 'Ibn Salim', 'arabic'],
  [15, 'Extended Arabic Commentary', 'Ibn Yahya', 'arabic'],
  [93, 'Arabic Commentary of the Middle Way', 'Salim Ahmad', 'arabic'],
  [94, 'Arabic Commentary on Meanings', 'Imam Daud', 'arabic'],
  [160, 'Urdu Commentary', 'Zahid Ali', 'urdu'],
  [164, 'Bengali Commentary', 'Abdul Karim', 'bengali'],
  [381, 'Kurdish Commentary', 'Hêmin Ahmed', 'kurdish'],
];

export function tafsirs(language) {
  return tafsirRows.map((row) => resource(row, language));
}

export function tafsirRow(id) {
  const row = tafsirRows.find(([tid]) => tid === id);
  return row ? resource(row, 'en') : null;
}
