import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { GameArt } from './GameArt';

function counts(game: string, seed?: string) {
  const { container } = render(<GameArt game={game} seed={seed} className="art" />);
  const svg = container.querySelector('svg')!;
  return {
    svg,
    rects: svg.querySelectorAll('rect').length,
    circles: svg.querySelectorAll('circle').length,
    lines: svg.querySelectorAll('line').length,
    paths: svg.querySelectorAll('path').length,
  };
}

describe('GameArt', () => {
  it.each([
    // background rect + 48 blocks; one sun
    ['minecraft', { rects: 49, circles: 1, lines: 0, paths: 0 }],
    // 14 lines; scope and dot; cross hairs
    ['cs2', { rects: 1, circles: 2, lines: 14, paths: 1 }],
    // nine contours and the ground
    ['rust', { rects: 1, circles: 0, lines: 0, paths: 10 }],
    ['unknown-game', { rects: 1, circles: 0, lines: 0, paths: 10 }],
  ])('draws the %s artwork', (game, expected) => {
    const { svg, ...actual } = counts(game);
    expect(actual).toEqual(expected);
    expect(svg.getAttribute('viewBox')).toBe('0 0 400 200');
    expect(svg.getAttribute('aria-hidden')).toBe('true');
    expect(svg.getAttribute('class')).toBe('art');
    const gradient = svg.querySelector('linearGradient, radialGradient')!;
    expect(gradient.id).toMatch(new RegExp(`^ga-${game}-\\d+-bg$`));
    expect(svg.querySelector('rect')!.getAttribute('fill')).toBe(`url(#${gradient.id})`);
  });

  it('is deterministic per seed and varies between seeds', () => {
    const html = (seed: string) => render(<GameArt game="rust" seed={seed} />).container.innerHTML;
    expect(html('main')).toBe(html('main'));
    expect(html('main')).not.toBe(html('other'));
  });

  it('writes contour points with one decimal and closes them', () => {
    const d = counts('rust', 'eu-1').svg.querySelector('path')!.getAttribute('d')!;
    expect(d).toMatch(/^M\d+\.\d \d+\.\d(L\d+\.\d -?\d+\.\d){24}Z$/);
  });
});
