import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { serverFixture } from '../../shared/servers/serverFixture';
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
});
