import { Button } from '../../../shared/kit/Button';
import { Avatar } from '../../../shared/profile/Avatar';
import { inApp } from '../../bridge/inApp';
import { useLocale } from '../../locale/useLocale';
import type { Route, UiSession } from '../../session/UiSession';
import { MAKER_LINE } from '../credits';
import { UpdateCard } from './UpdateCard';

export interface SidebarFootProps {
  session: UiSession;
  route: Route;
}

export function SidebarFoot({ session, route }: SidebarFootProps) {
  const { t } = useLocale();
  const { me } = session;
  return (
    <div className="side-foot">
      <UpdateCard updater={session.updater} />
      {me ? (
        <button
          type="button"
          className="side-profile side-profile-button"
          title={t('nav.profile')}
          aria-current={route.name === 'profile' ? 'page' : undefined}
          onClick={() => session.go({ name: 'profile' })}
        >
          <Avatar name={me.displayName} src={me.avatarDataUrl ?? null} accent={me.profileAccent ?? undefined} size={32} />
          <span className="side-profile-name">{me.displayName}</span>{' '}
          {/* The name read out starts with the nickname shown, then says where the button leads. */}
          <span className="kv-visually-hidden">{t('nav.profile')}</span>
        </button>
      ) : session.hasToken ? (
        <Button
          variant="secondary"
          size="sm"
          className="side-action"
          loading={session.retrying}
          onClick={() => void session.refresh()}
        >
          {t('common.retry')}
        </Button>
      ) : (
        <Button
          size="sm"
          icon="user"
          className="side-action"
          loading={session.signingIn}
          disabled={!inApp}
          onClick={() => void session.signIn()}
        >
          {t('common.signIn')}
        </Button>
      )}
      {/* a paragraph: the web view's accessibility tree leaves out text boxes laid out in a flex column */}
      <p className="side-maker">{MAKER_LINE}</p>
    </div>
  );
}
