import type { ReactElement } from 'react';
import { seededRandom } from './seededRandom';

export interface GameArtProps {
  game: string;
  seed?: string;
  className?: string;
}

// Generated artwork of a server: the same game and seed always draw the same picture. The draws from the
// generator happen in a fixed order; changing that order changes every server's picture.
export function GameArt({ game, seed = game, className }: GameArtProps) {
  const r = seededRandom(seed);
  const id = `ga-${game}-${Math.floor(r() * 1_000_000_000)}`;
  const gradientId = `${id}-bg`;
  let background: ReactElement;
  let shapes: ReactElement[];
  if (game === 'minecraft') {
    background = (
      <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
        <stop offset="0" stopColor="#1d2a22" />
        <stop offset="1" stopColor="#0d120f" />
      </linearGradient>
    );
    shapes = minecraftShapes(r);
  } else if (game === 'cs2') {
    background = (
      <radialGradient id={gradientId} cx="0.7" cy="0.3" r="0.9">
        <stop offset="0" stopColor="#3a2c12" />
        <stop offset="1" stopColor="#0e0f12" />
      </radialGradient>
    );
    shapes = cs2Shapes(r);
  } else {
    background = (
      <radialGradient id={gradientId} cx="0.75" cy="0.25" r="1">
        <stop offset="0" stopColor="#4a2414" />
        <stop offset="0.6" stopColor="#1a1210" />
        <stop offset="1" stopColor="#0e0d0d" />
      </radialGradient>
    );
    shapes = rustShapes(r);
  }
  return (
    <svg
      viewBox="0 0 400 200"
      preserveAspectRatio="xMidYMid slice"
      className={className}
      aria-hidden="true"
      focusable="false"
    >
      <defs>{background}</defs>
      <rect width={400} height={200} fill={`url(#${gradientId})`} />
      {shapes}
    </svg>
  );
}

function minecraftShapes(r: () => number): ReactElement[] {
  const shapes: ReactElement[] = [];
  for (let t = 0; t < 48; t++) {
    const x = (t % 12) * 34;
    const y = 120 + Math.floor(t / 12) * 34 - Math.floor(r() * 3) * 34;
    const o = 0.25 + r() * 0.6;
    shapes.push(<rect key={t} x={x} y={y} width={32} height={32} rx={3} fill="#5fae4b" opacity={o * 0.5} />);
  }
  shapes.push(<circle key="sun" cx={320} cy={50} r={22} fill="#f3e9a6" opacity={0.5} />);
  return shapes;
}

function cs2Shapes(r: () => number): ReactElement[] {
  const shapes: ReactElement[] = [];
  for (let i = 0; i < 14; i++) {
    const x1 = r() * 400;
    const y1 = r() * 200;
    const x2 = r() * 400;
    const y2 = r() * 200;
    shapes.push(
      <line key={i} x1={x1} y1={y1} x2={x2} y2={y2} stroke="#e2a93b" strokeOpacity={0.18} strokeWidth={1} />,
    );
  }
  shapes.push(
    <circle key="scope" cx={280} cy={90} r={46} fill="none" stroke="#e2a93b" opacity={0.55} strokeWidth={1.5} />,
    <circle key="dot" cx={280} cy={90} r={4} fill="#e2a93b" />,
    <path
      key="cross"
      d="M280 30v30M280 120v30M220 90h30M310 90h30"
      stroke="#e2a93b"
      opacity={0.7}
      strokeWidth={1.5}
    />,
  );
  return shapes;
}

function rustShapes(r: () => number): ReactElement[] {
  const shapes: ReactElement[] = [];
  const cx = 250 + r() * 100;
  const cy = 60 + r() * 80;
  for (let e = 0; e < 9; e++) {
    const base = 16 + 22 * e;
    const wobble = 4 + r() * 10;
    let d = '';
    for (let i = 0; i < 25; i++) {
      const a = (i / 24) * 2 * Math.PI;
      const c = base + Math.sin(3 * a + e) * wobble;
      const x = (cx + Math.cos(a) * c * 1.35).toFixed(1);
      const y = (cy + Math.sin(a) * c).toFixed(1);
      d += `${i === 0 ? 'M' : 'L'}${x} ${y}`;
    }
    shapes.push(
      <path key={e} d={`${d}Z`} fill="none" stroke="#ce5a2b" strokeOpacity={0.5 - 0.045 * e} strokeWidth={1.2} />,
    );
  }
  shapes.push(<path key="ground" d="M0 170 Q100 140 200 160 T400 150 V200 H0Z" fill="#0b0c0e" opacity={0.6} />);
  return shapes;
}
