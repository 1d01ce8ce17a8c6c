import { useEffect, useState } from 'react';
import { ownLanguageNames } from '../shared/i18n/localeFacts';
import { Badge } from '../shared/kit/Badge';
import { Button } from '../shared/kit/Button';
import { GameArt } from '../shared/kit/GameArt';
import { Icon } from '../shared/kit/Icon';
import { iconPaths, type IconName } from '../shared/kit/iconPaths';
import { Logo } from '../shared/kit/Logo';
import { Notice } from '../shared/kit/Notice';
import { Skeleton } from '../shared/kit/Skeleton';
import { StatePanel } from '../shared/kit/StatePanel';
import { bridge } from './bridge/bridge';
import { platformApi } from './bridge/platformApi';
import { useLocale } from './locale/useLocale';
import { LanguageSelect } from './view/LanguageSelect';
import { ResourceView } from './view/ResourceView';
import { TestModeNotice } from './view/TestModeNotice';
import { useResource } from './view/useResource';

// Letters of the cyrillic-ext range, which the fonts carry inside the style sheet itself.
const CYRILLIC_EXT_SAMPLE = '\u0462\u046A\u04D8\u04E8';

// The first page until the interface root exists: the kit on the design tokens, and what app_info answers
// through the native channel (or the preview's answer in a browser).
export function KitShowcase() {
  const { t, ui } = useLocale();
  const [info, setInfo] = useState('…');
  const platform = useResource(() => platformApi.platform());
  useEffect(() => {
    bridge.appInfo().then(
      (value) => setInfo(JSON.stringify(value, null, 2)),
      (error: unknown) => setInfo(`error: ${JSON.stringify(error)}`),
    );
  }, []);

  return (
    <main className="kv-container kv-stack" style={{ height: '100%', overflowY: 'auto', paddingBlock: 32 }}>
      <div className="kv-row kv-between">
        <Logo size={36} />
        <LanguageSelect id="language" />
      </div>

      <section className="kv-stack" aria-labelledby="kit-type">
        <h1 id="kit-type" className="kv-display">
          {ownLanguageNames.uk} · {ownLanguageNames.en} · {ownLanguageNames.es}
        </h1>
        <p id="kit-cyrillic" className="kv-muted">
          {t('welcome.title')} — {ui('state.loading')}
        </p>
        <p id="kit-cyrillic-ext" className="kv-display">
          {CYRILLIC_EXT_SAMPLE} <span className="kv-mono">{CYRILLIC_EXT_SAMPLE}</span> {CYRILLIC_EXT_SAMPLE}
        </p>
      </section>

      <section id="kit-buttons" className="kv-row" aria-label="Buttons">
        <Button id="btn-primary" icon="play">
          {t('launch.play')}
        </Button>
        <Button id="btn-secondary" variant="secondary" icon="download">
          {t('update.install')}
        </Button>
        <Button id="btn-ghost" variant="ghost" size="sm" icon="x">
          {t('common.close')}
        </Button>
        <Button id="btn-danger" variant="danger">
          {t('common.signOut')}
        </Button>
        <Button id="btn-disabled" disabled>
          {t('launch.play')}
        </Button>
        <Button id="btn-busy" disabled loading>
          {t('launch.play')}
        </Button>
        <Button id="btn-large" size="lg" icon="user">
          {t('common.signInBrowser')}
        </Button>
      </section>

      <section className="kv-row" aria-label="Badges">
        <Badge tone="success" dot live>
          {ui('server.online')}
        </Badge>
        <Badge tone="warning" dot>
          {ui('server.stale')}
        </Badge>
        <Badge tone="demo">{ui('server.demo')}</Badge>
        <Badge tone="accent">{t('news.new')}</Badge>
        <Badge>{ui('server.partner')}</Badge>
      </section>

      <section className="kv-row" aria-label="Icons" style={{ color: 'var(--kv-text-2)' }}>
        {(Object.keys(iconPaths) as IconName[]).map((name) => (
          <Icon key={name} name={name} />
        ))}
      </section>

      <section className="kv-grid">
        {(['rust', 'minecraft', 'cs2'] as const).map((game) => (
          <div key={game} className="kv-card kv-server">
            <div className="kv-server-art">
              <GameArt game={game} seed={`${game}-demo`} />
            </div>
            <div className="kv-server-body">
              <span className="kv-server-title">{game}</span>
              <div className="kv-capacity">
                <i style={{ width: '62%' }} />
              </div>
            </div>
          </div>
        ))}
      </section>

      <section className="kv-stack">
        <Notice tone="warning" title={t('offline.banner')} />
        <Notice tone="info">{t('signIn.waiting')}</Notice>
        <div id="kit-skeleton">
          <Skeleton height={24} width={240} radius={8} />
        </div>
        <StatePanel kind="unavailable" title={ui('state.unavailable.title')}>
          {t('view.unavailable')}
        </StatePanel>
      </section>

      <section id="kit-platform" className="kv-card kv-stack">
        <ResourceView s={platform} skeleton={<Skeleton height={22} width={200} />}>
          {(facts) => (
            <>
              <strong id="platform-name">{facts.name}</strong>
              <TestModeNotice
                session={{
                  paymentsTestMode: facts.paymentsTestMode,
                  paymentProvider: facts.paymentProvider,
                  cryptoProvider: facts.cryptoProvider,
                }}
              />
            </>
          )}
        </ResourceView>
      </section>

      <pre id="app-info" className="kv-mono kv-card">
        {info}
      </pre>
    </main>
  );
}
