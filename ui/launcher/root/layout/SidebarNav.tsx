import { Badge } from '../../../shared/kit/Badge';
import { Icon } from '../../../shared/kit/Icon';
import { useLocale } from '../../locale/useLocale';
import type { Route } from '../../session/UiSession';
import { navSections, newsCountLabel } from '../navSections';

export interface SidebarNavProps {
  route: Route;
  signedIn: boolean;
  newsCount: number;
  go: (route: Route) => void;
}

export function SidebarNav({ route, signedIn, newsCount, go }: SidebarNavProps) {
  const helpers = useLocale();
  const { t } = helpers;
  const needsSignIn = t('nav.needsSignIn');
  return (
    <nav className="kv-tabs" aria-label={t('nav.label')}>
      {navSections.map((section, index) => {
        const position = index + 1;
        const label = t(section.label);
        const badge = section.route.name === 'news' && newsCount > 0 ? newsCountLabel(helpers, newsCount) : '';
        const locked = section.auth && !signedIn;
        // a server's page belongs to the catalog
        const current = route.name === section.route.name || (section.route.name === 'catalog' && route.name === 'server');
        // The name is the button's own text (label, unread badge, the hidden sign-in note), so that it
        // starts with what the button shows, also at widths where only the icon shows.
        return (
          <button
            key={section.route.name}
            type="button"
            className="kv-tab"
            aria-current={current ? 'page' : undefined}
            aria-keyshortcuts={`Control+${position}`}
            title={`${label} · Ctrl+${position}`}
            onClick={() => go(section.route)}
          >
            <Icon name={section.icon} size={17} />
            <span className="side-label">{label}</span>
            {badge && <Badge tone="accent">{badge}</Badge>}
            {locked && (
              <>
                <Icon name="lock" size={13} className="side-lock" />
                <span className="kv-visually-hidden">{needsSignIn}</span>
              </>
            )}
          </button>
        );
      })}
    </nav>
  );
}
