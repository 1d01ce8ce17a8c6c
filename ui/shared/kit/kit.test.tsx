import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Badge } from './Badge';
import { Button, buttonClass } from './Button';
import { Icon } from './Icon';
import { iconPaths } from './iconPaths';
import { Notice } from './Notice';
import { StatePanel } from './StatePanel';

describe('buttonClass', () => {
  it.each<[Parameters<typeof buttonClass>, string]>([
    [[], 'kv-btn kv-btn-primary'],
    [['ghost', 'sm'], 'kv-btn kv-btn-ghost kv-btn-sm'],
    [['secondary', 'lg', true], 'kv-btn kv-btn-secondary kv-btn-lg kv-btn-block'],
    [['danger', 'md', true], 'kv-btn kv-btn-danger kv-btn-block'],
  ])('%j gives %s', (args, expected) => {
    expect(buttonClass(...args)).toBe(expected);
  });
});

describe('Button', () => {
  it('while loading cannot be clicked and shows the spinner instead of its icon', () => {
    const onClick = vi.fn();
    render(
      <Button icon="play" loading onClick={onClick}>
        Play
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'Play' });
    fireEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
    expect(button.getAttribute('aria-busy')).toBe('true');
    expect(button.querySelector('.kv-spinner')).not.toBeNull();
    expect(button.querySelector('svg')).toBeNull();
  });

  // `disabled` would drop the keyboard focus of the person who just pressed it.
  it('while loading stays focusable: refused through aria-disabled, not disabled', () => {
    const onClick = vi.fn();
    const { rerender } = render(<Button onClick={onClick}>Refresh</Button>);
    const button = screen.getByRole('button', { name: 'Refresh' }) as HTMLButtonElement;
    button.focus();
    rerender(
      <Button loading onClick={onClick}>
        Refresh
      </Button>,
    );
    expect(button.disabled).toBe(false);
    expect(button.getAttribute('aria-disabled')).toBe('true');
    expect(document.activeElement).toBe(button);
    fireEvent.click(button);
    fireEvent.keyDown(button, { key: 'Enter' });
    expect(onClick).not.toHaveBeenCalled();
    rerender(<Button onClick={onClick}>Refresh</Button>);
    expect(button.hasAttribute('aria-disabled')).toBe(false);
    fireEvent.click(button);
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it('marked aria-disabled keeps the focus and refuses activation, submitting included', () => {
    const onClick = vi.fn();
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Button type="submit" aria-disabled onClick={onClick}>
          Save
        </Button>
      </form>,
    );
    const button = screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement;
    button.focus();
    fireEvent.click(button);
    expect(document.activeElement).toBe(button);
    expect(button.disabled).toBe(false);
    expect(button.getAttribute('aria-disabled')).toBe('true');
    expect(onClick).not.toHaveBeenCalled();
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it('while loading does not submit its form again', () => {
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Button type="submit" loading>
          Save
        </Button>
      </form>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it('disabled and loading is disabled outright', () => {
    render(
      <Button loading disabled>
        Sign in
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'Sign in' }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.getAttribute('aria-busy')).toBe('true');
  });

  it.each([
    ['sm', '15'],
    ['md', '18'],
    ['lg', '18'],
  ] as const)('a %s button draws its icon at %spx', (size, px) => {
    render(<Button size={size} icon="check" />);
    expect(screen.getByRole('button').querySelector('svg')!.getAttribute('width')).toBe(px);
  });

  it('is a plain button by default and keeps extra classes and attributes', () => {
    render(<Button className="extra" aria-label="x" variant="secondary" />);
    const button = screen.getByRole('button', { name: 'x' });
    expect(button.getAttribute('type')).toBe('button');
    expect(button.className).toBe('kv-btn kv-btn-secondary extra');
    expect(button.hasAttribute('aria-busy')).toBe(false);
  });
});

describe('Icon', () => {
  it('has 32 outlines and fills only play', () => {
    expect(Object.keys(iconPaths)).toHaveLength(32);
    const { container } = render(
      <>
        <Icon name="play" />
        <Icon name="heart" size={17} className="c" />
      </>,
    );
    const [play, heart] = Array.from(container.querySelectorAll('svg'));
    expect(play.getAttribute('fill')).toBe('currentColor');
    expect(play.getAttribute('stroke')).toBe('none');
    expect(heart.getAttribute('fill')).toBe('none');
    expect(heart.getAttribute('stroke-width')).toBe('1.8');
    expect(heart.getAttribute('width')).toBe('17');
    expect(heart.getAttribute('class')).toBe('c');
    expect(heart.getAttribute('aria-hidden')).toBe('true');
  });
});

describe('Badge', () => {
  it.each([
    ['neutral', 'kv-badge'],
    ['demo', 'kv-badge kv-badge-demo'],
  ] as const)('%s tone has class %s', (tone, className) => {
    const { container } = render(<Badge tone={tone}>B</Badge>);
    expect(container.firstElementChild!.className).toBe(className);
  });

  it('draws a pulsing dot for live badges', () => {
    const { container } = render(<Badge dot live title="t" />);
    expect(container.querySelector('.kv-dot.kv-dot-live')).not.toBeNull();
    expect(container.firstElementChild!.getAttribute('title')).toBe('t');
  });
});

describe('StatePanel and Notice', () => {
  it.each([
    ['error', 'alert', iconPaths.alert],
    ['unavailable', 'status', iconPaths.wrench],
    ['empty', 'status', iconPaths.info],
    ['success', 'status', iconPaths.check],
  ] as const)('a %s panel is announced as %s with its icon', (kind, role, path) => {
    const { container } = render(<StatePanel kind={kind} title="T" />);
    expect(screen.getByRole(role).querySelector('h3')!.textContent).toBe('T');
    expect(container.querySelector('.kv-state-icon path')!.getAttribute('d')).toBe(path);
    expect(container.querySelector('p')).toBeNull();
  });

  it('uses the heading level asked for', () => {
    render(<StatePanel title="T" level={1} />);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('T');
  });

  it.each([
    ['danger', 'alert'],
    ['warning', 'note'],
  ] as const)('a %s notice has role %s and its title before the text', (tone, role) => {
    render(
      <Notice tone={tone} title="Title">
        Body
      </Notice>,
    );
    expect(screen.getByRole(role).textContent).toBe('Title Body');
  });
});
