import { Skeleton } from '../../../shared/kit/Skeleton';
import { GateFrame } from './GateFrame';

export function LoadingGate() {
  return (
    <GateFrame logoSize={40}>
      <Skeleton height={14} width={180} />
    </GateFrame>
  );
}
