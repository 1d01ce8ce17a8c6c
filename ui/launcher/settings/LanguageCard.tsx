import { useLocale } from '../locale/useLocale';
import { LanguageSelect } from '../view/LanguageSelect';

// The language applies at once, to the launcher and to the site pages it opens.
export function LanguageCard() {
  const { t } = useLocale();
  return (
    <section className="kv-card settings-card">
      <h2>
        <label htmlFor="language">{t('settings.language')}</label>
      </h2>
      <LanguageSelect id="language" />
      <p className="kv-hint">{t('settings.languageHint')}</p>
      <p className="kv-hint">{t('settings.wipeEmailsHint')}</p>
    </section>
  );
}
