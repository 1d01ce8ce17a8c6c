import type { ReactNode } from 'react';

export interface DetailPairProps {
  label: ReactNode;
  value: ReactNode;
  title?: string;
}

// One term and its value inside a `kv-kv` list.
export function DetailPair({ label, value, title }: DetailPairProps) {
  return (
    <>
      <dt>{label}</dt>
      <dd title={title}>{value}</dd>
    </>
  );
}
