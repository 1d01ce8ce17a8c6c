import { Badge } from '../../shared/kit/Badge';
import { isLocale } from '../../shared/contract/enums';
import { languageNamesIn } from '../../shared/i18n/localeFacts';
import { useLocale } from '../locale/useLocale';

// Marks platform text that exists only in another language.
export function LangBadge({ lang, id }: { lang: string | null | undefined; id?: string }) {
  const { locale, t } = useLocale();
  if (!lang || lang === locale) return null;
  const language = isLocale(lang) ? languageNamesIn[locale][lang] : lang;
  return <Badge id={id}>{t('lang.onlyIn', { language })}</Badge>;
}
