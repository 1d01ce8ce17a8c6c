import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shared/api/ApiError';
import { clientReplying } from '../bridge/checkedReplyFixture';
import { setLocale } from '../locale/localeStore';
import { sessionFixture, userFixture } from '../root/sessionFixture';
import { ProfileScreen } from './ProfileScreen';

const api = vi.hoisted(() => ({ me: { update: vi.fn() } }));
const native = vi.hoisted(() => ({ openSite: vi.fn() }));
vi.mock('../bridge/platformApi', () => ({ platformApi: api }));
vi.mock('../bridge/bridge', () => ({ bridge: native }));

const flush = () => act(async () => {});

beforeEach(() => {
  setLocale('en');
  api.me.update.mockReset();
  native.openSite.mockReset().mockResolvedValue(undefined);
});

describe('ProfileScreen', () => {
  it('sends the changes, shows the reply everywhere, reads the account again, then tells the editor', async () => {
    const order: string[] = [];
    api.me.update.mockImplementation(async (changes: object) => {
      order.push('patch');
      return { ...userFixture, ...changes };
    });
    const refresh = vi.fn(async () => {
      order.push('refresh');
      return null;
    });
    const adoptAccount = vi.fn((user: { bio?: string | null }) => void order.push(`adopt ${user.bio}`));
    render(<ProfileScreen session={sessionFixture({ refresh, adoptAccount })} />);
    fireEvent.change(screen.getByLabelText('About you'), { target: { value: 'Night raids' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save profile' }));
    await flush();
    expect(api.me.update).toHaveBeenCalledWith({ bio: 'Night raids' });
    expect(order).toEqual(['patch', 'adopt Night raids', 'refresh']);
    expect(screen.getByText('Profile saved. It is available on the website and in the launcher.')).toBeTruthy();
  });

  it('reads optional fields written as null as absent', () => {
    const me = { ...userFixture, bio: null, profileAccent: null, avatarDataUrl: null, restriction: null };
    render(<ProfileScreen session={sessionFixture({ me })} />);
    expect((screen.getByLabelText('About you') as HTMLTextAreaElement).value).toBe('');
    expect(document.body.textContent).not.toMatch(/null/);
  });

  it('shows the platform\'s own message when the save is refused', async () => {
    api.me.update.mockRejectedValue(new ApiError(400, 'validation_failed', 'Nickname is taken'));
    render(<ProfileScreen session={sessionFixture()} />);
    fireEvent.change(screen.getByLabelText('Nickname'), { target: { value: 'Taken' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save profile' }));
    await flush();
    expect(screen.getByRole('alert').textContent).toBe('Nickname is taken');
  });

  it.each<[string, unknown]>([
    ['an empty object', {}],
    ['a list', { data: [] }],
    ['an account with a wrong-typed name', { ...userFixture, displayName: 42 }],
  ])('is no success when the reply is %s and the account read again lacks the edit', async (_, reply) => {
    api.me.update.mockImplementation(() => clientReplying(reply).me.update({ displayName: 'Newname' }));
    const refresh = vi.fn(async () => userFixture);
    render(<ProfileScreen session={sessionFixture({ refresh })} />);
    fireEvent.change(screen.getByLabelText('Nickname'), { target: { value: 'Newname' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save profile' }));
    await flush();
    expect(screen.getByRole('alert').textContent).toBe('The KELU Velka server returned an invalid response.');
    expect(screen.queryByText(/Profile saved/)).toBeNull();
    expect((screen.getByLabelText('Nickname') as HTMLInputElement).value).toBe('Newname');
    expect(api.me.update).toHaveBeenCalledTimes(1);
    expect(refresh).toHaveBeenCalledTimes(1);
  });

  it('shows the account details and opens the security page on the site', () => {
    render(<ProfileScreen session={sessionFixture({ me: { ...userFixture, emailVerified: false, mfaEnabled: true } })} />);
    const details = [...document.querySelectorAll('.profile-details dt')].map(
      (dt) => `${dt.textContent}: ${dt.nextElementSibling?.textContent}`,
    );
    expect(details).toEqual([
      'Email: ivanka@mail.test',
      'Email status: Not verified',
      'Two-factor authentication: On',
      'Member since: 18 Mar 2024',
    ]);
    // an address that must wrap does so after its @, not anywhere
    expect(document.querySelector('.profile-details dd')?.innerHTML).toBe('ivanka@<wbr>mail.test');
    fireEvent.click(screen.getByRole('button', { name: 'Account security' }));
    expect(native.openSite).toHaveBeenCalledWith('/account/security');
  });

  it('renders nothing without an account', () => {
    const { container } = render(<ProfileScreen session={sessionFixture({ me: null })} />);
    expect(container.innerHTML).toBe('');
  });
});
