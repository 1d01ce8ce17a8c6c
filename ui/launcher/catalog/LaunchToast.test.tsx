import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { serverFixture } from '../../shared/servers/serverFixture';
import { coversAtBottom } from '../launch/useClearOfFocus';
import type { LastLaunch } from '../launch/useLauncher';
import { setLocale } from '../locale/localeStore';
import { LaunchToast } from './LaunchToast';

const server = serverFixture({ name: 'Alpha' });
const outcomes: [string, LastLaunch, 'polite' | 'assertive'][] = [
  ['success', { server, result: { outcome: 'launchRequested', address: '203.0.113.7:28015' }, err: '' }, 'polite'],
  ['Steam missing', { server, result: { outcome: 'clientMissing', address: 'a:1', missing: 'steam' }, err: '' }, 'polite'],
  ['manual steps', { server, result: { outcome: 'manual', address: 'a:1', note: 'Type connect a:1' }, err: '' }, 'polite'],
  ['a failure', { server, result: null, err: 'Steam did not open' }, 'assertive'],
];

// The region that holds the toast, and how eagerly it is read out.
function regionOfToast(container: HTMLElement) {
  const toast = container.querySelector('.launch-toast');
  return toast?.parentElement?.getAttribute('aria-live') ?? null;
}

beforeEach(() => setLocale('en'));

describe('launch toast', () => {
  it.each(outcomes)('announces %s in a live region that was there before it', (_, last, politeness) => {
    const { container, rerender } = render(<LaunchToast last={null} onClose={() => {}} />);
    const regions = Array.from(container.querySelectorAll('[aria-live]'));
    expect(regions.map((r) => r.getAttribute('aria-live'))).toEqual(['polite', 'assertive']);
    rerender(<LaunchToast last={last} onClose={() => {}} />);
    expect(Array.from(container.querySelectorAll('[aria-live]'))).toEqual(regions);
    expect(regionOfToast(container)).toBe(politeness);
  });

  it('closes on Escape, unless something else already used that Escape', () => {
    const onClose = vi.fn();
    render(<LaunchToast last={outcomes[1][1]} onClose={onClose} />);
    const used = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    used.preventDefault();
    window.dispatchEvent(used);
    fireEvent.keyDown(window, { key: 'Enter' });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByRole('button', { name: 'Close' }), { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('leaves Escape alone while no toast shows', () => {
    const onClose = vi.fn();
    render(<LaunchToast last={null} onClose={onClose} />);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
  });

  // a 440 x 80 toast in a 900 x 600 window: at the bottom it spans 496-576, at the top 24-104
  const toast = { left: 436, right: 876, top: 496, bottom: 576 };
  it.each<[string, { left: number; right: number; top: number; bottom: number }, boolean]>([
    ['a Play button under it', { left: 700, right: 800, top: 520, bottom: 556 }, true],
    ['a button just above it', { left: 700, right: 800, top: 440, bottom: 495 }, false],
    ['a button beside it', { left: 300, right: 430, top: 520, bottom: 556 }, false],
    ['a card as tall as the window', { left: 500, right: 800, top: 0, bottom: 600 }, false],
  ])('moves to the top for %s: %s', (_, focused, top) => {
    expect(coversAtBottom(toast, focused, 600)).toBe(top);
  });

  it('moves to the top while the focused control lies under it, and back once focus leaves it', () => {
    const rect = (top: number, left = 700) => ({ top, bottom: top + 36, left, right: left + 100 }) as DOMRect;
    render(
      <>
        <button type="button">Play low</button>
        <button type="button">Play high</button>
      </>,
    );
    const [low, high] = screen.getAllByRole('button');
    low.getBoundingClientRect = () => rect(window.innerHeight - 60);
    high.getBoundingClientRect = () => rect(200);
    vi.spyOn(HTMLDivElement.prototype, 'getBoundingClientRect').mockReturnValue({
      ...rect(window.innerHeight - 104, window.innerWidth - 464),
      bottom: window.innerHeight - 24,
      right: window.innerWidth - 24,
    } as DOMRect);
    low.focus();
    const { container } = render(<LaunchToast last={outcomes[0][1]} onClose={() => {}} />);
    const shown = () => container.querySelector('.launch-toast')!;
    expect(shown().classList.contains('launch-toast-top')).toBe(true);
    act(() => high.focus());
    expect(shown().classList.contains('launch-toast-top')).toBe(false);
    vi.restoreAllMocks();
  });
});
