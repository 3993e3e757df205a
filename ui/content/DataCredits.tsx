import { accessStringsFor } from '../i18n/accessStrings';
import type { UiLanguage } from '../i18n/strings';
import { dataCredits } from './credits';
import './DataCredits.css';

/**
 * The attribution the built-in text's licence asks for. The sources' own names, licences and
 * notes stay in English in both languages, set apart so they read left to right.
 */
export function DataCredits({ uiLanguage, headingLevel = 3 }: { uiLanguage: UiLanguage; headingLevel?: 2 | 3 }) {
  const texts = accessStringsFor(uiLanguage);
  const Heading = headingLevel === 2 ? 'h2' : 'h3';
  return (
    <section class="data-credits" aria-label={texts.dataCreditsTitle}>
      <Heading class="data-credits-title">{texts.dataCreditsTitle}</Heading>
      <p class="data-credits-intro">{texts.dataCreditsIntro}</p>
      <ul class="data-credits-list">
        {dataCredits.map((credit) => (
          <li key={credit.name} lang="en" dir="ltr">
            <strong>{`${credit.name} ${credit.version}`}</strong>
            {` · ${credit.author} · ${credit.licence} · ${credit.url}`}
            <br />
            <span class="data-credits-use">{credit.use}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}
