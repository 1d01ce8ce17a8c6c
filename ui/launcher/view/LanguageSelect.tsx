import { isLocale, locales } from '../../shared/contract/enums';
import { ownLanguageNames } from '../../shared/i18n/localeFacts';
import { setLocale } from '../locale/localeStore';
import { useLocale } from '../locale/useLocale';

export interface LanguageSelectProps {
  id?: string;
}

export function LanguageSelect({ id }: LanguageSelectProps) {
  const { locale, t } = useLocale();
  return (
    <select
      id={id}
      className="kv-select"
      aria-label={t('language.label')}
      value={locale}
      onChange={(event) => {
        const value = event.target.value;
        if (isLocale(value)) setLocale(value);
      }}
    >
      {locales.map((code) => (
        <option key={code} value={code} lang={code}>
          {ownLanguageNames[code]}
        </option>
      ))}
    </select>
  );
}
