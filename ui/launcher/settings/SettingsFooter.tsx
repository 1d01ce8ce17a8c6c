import type { MouseEvent } from 'react';
import { useLocale } from '../locale/useLocale';
import { openSiteQuietly } from '../view/openSiteQuietly';

function siteLink(path: string) {
  return (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    openSiteQuietly(path);
  };
}

// The maker and the site's legal pages, opened in the system browser.
export function SettingsFooter() {
  const { t } = useLocale();
  return (
    <p className="kv-faint kv-flush kv-fine settings-wide settings-footer">
      {t('settings.footer')}{' '}
      <a href="/privacy" onClick={siteLink('/privacy')}>
        {t('settings.privacy')}
      </a>
      {' · '}
      <a href="/terms" onClick={siteLink('/terms')}>
        {t('settings.terms')}
      </a>
    </p>
  );
}
