import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Maintenance, ServerStatus, WipeInfo } from '../contract/servers';
import { makeTranslator } from '../i18n/makeTranslator';
import { ServerCard, type CardLinkProps } from './ServerCard';
import { serverFixture } from './serverFixture';
import { spliceTemplate } from './spliceTemplate';
import { capacityPercent, queueLength, statusFigure } from './statusFigure';
import { StatusBadge } from './StatusBadge';
import { WipeLine } from './WipeLine';

const t = makeTranslator('en');
const status = (over: Partial<ServerStatus>) => serverFixture({ status: over }).status;
const Link = ({ href, children, ...rest }: CardLinkProps) => (
  <a href={href} {...rest}>
    {children}
  </a>
);

describe('capacityPercent', () => {
  it.each([
    [7, 10, 70],
    [12, 10, 100],
    [1, 8, 13],
    [1, 200, 1],
    [3, 0, null],
    [3, -5, null],
    [null, 10, null],
    [5, null, null],
  ])('%s of %s -> %s', (players, max, expected) => {
    expect(capacityPercent(players, max)).toBe(expected);
  });
});

describe('statusFigure', () => {
  it.each<[string, Partial<ServerStatus>, object]>([
    ['demo', { source: 'demo', players: 7, maxPlayers: 10 }, { kind: 'demo', players: 7, max: 10, pct: 70 }],
    ['no source', { source: 'none' }, { kind: 'unknown', players: null, max: 100, pct: null }],
    ['never checked', { checkedAt: null }, { kind: 'unknown', players: null, max: 100, pct: null }],
    ['stale', { stale: true, players: 50 }, { kind: 'stale', players: null, max: 100, pct: null }],
    ['online without a count', { players: null }, { kind: 'live', players: null, max: 100, pct: null }],
    ['offline without a count', { online: false, players: null }, { kind: 'live', players: 0, max: 100, pct: 0 }],
    ['live', { players: 25 }, { kind: 'live', players: 25, max: 100, pct: 25 }],
  ])('%s', (_, over, expected) => {
    expect(statusFigure(status(over))).toEqual(expected);
  });

  it.each<[Partial<ServerStatus>, number]>([
    [{ queued: 4 }, 4],
    [{ queued: 0 }, 0],
    [{ queued: null }, 0],
    [{ queued: 4, stale: true }, 0],
    [{ queued: 4, online: false }, 0],
    [{ queued: 4, source: 'demo' }, 0],
  ])('queue of %j is %i', (over, expected) => {
    expect(queueLength(serverFixture({ status: over }))).toBe(expected);
  });
});

const activeMaintenance: Maintenance = {
  from: '2026-01-01T00:00:00Z',
  until: '2099-01-01T00:00:00Z',
  active: true,
  note: 'Disk swap',
  lang: 'en',
};

describe('StatusBadge', () => {
  it.each<[string, Partial<ServerStatus>, Maintenance | null, string, string]>([
    ['demo over maintenance', { source: 'demo' }, activeMaintenance, 'Demo', 'kv-badge kv-badge-demo'],
    ['maintenance over stale', { stale: true }, activeMaintenance, 'Maintenance', 'kv-badge kv-badge-warning'],
    ['maintenance over offline', { online: false }, activeMaintenance, 'Maintenance', 'kv-badge kv-badge-warning'],
    ['inactive maintenance', {}, { ...activeMaintenance, active: false }, 'Online', 'kv-badge kv-badge-success'],
    ['no source', { source: 'none', stale: true }, null, 'No data', 'kv-badge'],
    ['stale over online', { stale: true }, null, 'Data is stale', 'kv-badge kv-badge-warning'],
    ['offline', { online: false }, null, 'Offline', 'kv-badge kv-badge-danger'],
  ])('%s', (_, over, maintenance, text, className) => {
    const { container } = render(<StatusBadge status={status(over)} maintenance={maintenance} t={t} locale="en" />);
    const badge = container.firstElementChild!;
    expect([badge.textContent, badge.className]).toEqual([text, className]);
  });

  it('pulses only for an online server and dates the stale answer in its title', () => {
    const { container, rerender } = render(<StatusBadge status={status({})} t={t} locale="en" />);
    expect(container.querySelector('.kv-dot-live')).not.toBeNull();
    rerender(<StatusBadge status={status({ stale: true, checkedAt: '2026-03-10T10:00:00Z' })} t={t} locale="en" />);
    expect(container.querySelector('.kv-dot-live')).toBeNull();
    expect(container.firstElementChild!.getAttribute('title')).toBe('Updated 10 Mar 2026, 12:00');
  });
});

const HOUR = 3_600_000;
const iso = (offset: number) => new Date(Date.now() + offset).toISOString();
const wipe = (over: Partial<WipeInfo>): WipeInfo => ({
  lastAt: null,
  nextAt: null,
  nextSource: 'schedule',
  nextForced: false,
  ...over,
});

describe('WipeLine', () => {
  it.each<[string, Partial<WipeInfo>, RegExp | null, string | null]>([
    ['a past next wipe', { lastAt: iso(-48 * HOUR), nextAt: iso(-HOUR) }, /^Wiped 2 days ago \(/, null],
    ['no times at all', {}, null, null],
    ['only a past next wipe', { nextAt: iso(-HOUR) }, null, null],
    ['only a next wipe, forced', { nextAt: iso(48 * HOUR), nextForced: true }, /^Next wipe: .+ \(forced\) \(/, null],
    ['a recent wipe and one soon', { lastAt: iso(-HOUR), nextAt: iso(2 * HOUR) }, /^Wiped 1 hour ago · next /, 'Wipe soonJust wiped'],
  ])('%s', (_, over, line, badges) => {
    const { container } = render(<WipeLine info={wipe(over)} demo={false} t={t} locale="en" />);
    const element = container.querySelector('.kv-server-wipe');
    if (line === null) {
      expect(container.innerHTML).toBe('');
      return;
    }
    expect(element!.textContent).toMatch(line);
    expect(container.querySelector('.kv-row')?.textContent ?? null).toBe(badges);
  });

  it('names where the times come from and never flags a demo server', () => {
    const info = wipe({ lastAt: iso(-HOUR), nextAt: iso(2 * HOUR), nextSource: 'manual' });
    const { container } = render(<WipeLine info={info} demo t={t} locale="en" />);
    expect(container.querySelector('.kv-server-wipe')!.getAttribute('title')).toBe(
      "The last wipe time is reported by the server itself. Date set by the server team",
    );
    expect(container.querySelector('.kv-row')).toBeNull();
  });
});

describe('spliceTemplate', () => {
  it.each([
    ['Wiped {ago}!', 'Wiped <b>X</b>!'],
    ['{ago} and {ago}', '<b>X</b> and {ago}'],
    ['No placeholder', 'No placeholder<b>X</b>'],
  ])('%j', (text, html) => {
    const { container } = render(<p>{spliceTemplate(text, 'ago', <b>X</b>)}</p>);
    expect(container.firstElementChild!.innerHTML).toBe(html);
  });
});

function renderCard(over: Parameters<typeof serverFixture>[0] = {}, props: object = {}) {
  return render(<ServerCard server={serverFixture(over)} href="/rust-main" Link={Link} t={t} locale="en" {...props} />);
}

describe('ServerCard', () => {
  it.each<[string, Partial<ServerStatus>, string, string | null]>([
    ['an online server without a count', { players: null }, '—', null],
    ['an offline server without a count', { online: false, players: null }, '0', '0%'],
    ['a stale server', { stale: true, players: 40 }, '—', null],
    ['a demo server', { source: 'demo', players: 7, maxPlayers: 10 }, 'Example: 7', '70%'],
  ])('shows %s', (_, over, players, width) => {
    const { container } = renderCard({ status: over });
    expect(container.querySelector('strong')!.textContent).toBe(players);
    const bar = container.querySelector('.kv-capacity')!;
    expect(bar.querySelector('i')?.style.width ?? null).toBe(width);
    expect(bar.classList.contains('kv-capacity-empty')).toBe(width === null);
  });

  it('tells a stale answer apart from a live one', () => {
    const { container } = renderCard({ status: { stale: true } });
    expect(container.textContent).toContain('Data is stale');
    expect(container.textContent).toContain('Last response');
    expect(container.textContent).not.toContain('Updated');
  });

  it('toggles the favourite without following the link, and locks it while busy', () => {
    const onFavorite = vi.fn();
    const { rerender } = renderCard({ favorite: true }, { onFavorite });
    const heart = screen.getByRole('button', { name: 'Remove from favorites' });
    expect(heart.getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(heart);
    expect(onFavorite).toHaveBeenCalledWith(expect.objectContaining({ id: 'srv-1' }));
    heart.focus();
    rerender(
      <ServerCard server={serverFixture()} href="/x" Link={Link} t={t} locale="en" onFavorite={onFavorite} favoriteBusy />,
    );
    // busy: refused, but still focusable (a disabled heart would drop the keyboard focus)
    const busy = screen.getByRole('button', { name: 'Add to favorites' }) as HTMLButtonElement;
    expect(busy).toBe(heart);
    expect(busy.disabled).toBe(false);
    expect(busy.getAttribute('aria-disabled')).toBe('true');
    expect(document.activeElement).toBe(busy);
    fireEvent.click(busy);
    expect(onFavorite).toHaveBeenCalledTimes(1);
  });

  it('marks demo and partner servers, shows maintenance and the queue, and links to the details', () => {
    renderCard({
      isDemo: true,
      ownership: 'partner',
      maintenance: { ...activeMaintenance, lang: 'uk', note: 'Заміна диска' },
      status: { queued: 3 },
    });
    expect(screen.getByText('Demo').className).toBe('kv-badge kv-badge-demo');
    expect(screen.getByText('Partner')).toBeTruthy();
    expect(screen.getByText(/Maintenance until/).textContent).toMatch(/^Maintenance until .+ \(Заміна диска\)$/);
    expect(screen.getByText('(Заміна диска)', { exact: false }).getAttribute('lang')).toBe('uk');
    expect(screen.getByText(/Queue: 3/)).toBeTruthy();
    expect(screen.getByRole('link', { name: 'Details: Main' }).getAttribute('href')).toBe('/rust-main');
    expect(screen.queryByRole('button', { name: /favorites/ })).toBeNull();
  });
});
