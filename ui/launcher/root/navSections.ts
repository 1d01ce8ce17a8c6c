import type { IconName } from '../../shared/kit/iconPaths';
import type { LocaleHelpers } from '../locale/localeHelpers';
import type { SectionName } from '../session/UiSession';
import type { LauncherTextKey } from '../texts';

export interface NavSection {
  route: { name: SectionName };
  label: LauncherTextKey;
  icon: IconName;
  // the section needs an account
  auth: boolean;
}

// The sidebar's sections; a section's position is also its Ctrl/Cmd digit.
export const navSections: readonly NavSection[] = [
  { route: { name: 'catalog' }, label: 'nav.catalog', icon: 'server', auth: false },
  { route: { name: 'news' }, label: 'nav.news', icon: 'news', auth: false },
  { route: { name: 'favorites' }, label: 'nav.favorites', icon: 'heart', auth: true },
  { route: { name: 'items' }, label: 'nav.items', icon: 'gift', auth: true },
  { route: { name: 'purchases' }, label: 'nav.purchases', icon: 'cart', auth: true },
  { route: { name: 'profile' }, label: 'nav.profile', icon: 'user', auth: true },
  { route: { name: 'settings' }, label: 'nav.settings', icon: 'settings', auth: false },
];

export const MAX_SHOWN_NEWS_COUNT = 9;

export function newsCountLabel(helpers: Pick<LocaleHelpers, 't' | 'tn'>, count: number): string {
  return count > MAX_SHOWN_NEWS_COUNT ? helpers.t('nav.newsCountMax') : helpers.tn('nav.newsCount', count);
}
