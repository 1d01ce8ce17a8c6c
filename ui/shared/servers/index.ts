export { CapacityBar, type CapacityBarProps } from './CapacityBar';
export { gameName, gameNames } from './gameNames';
export { RelativeTime, type RelativeTimeProps } from './RelativeTime';
export { ServerCard, type CardLink, type CardLinkProps, type ServerCardProps } from './ServerCard';
export { spliceTemplate } from './spliceTemplate';
export { capacityPercent, queueLength, statusFigure, type StatusFigure, type StatusFigureKind } from './statusFigure';
export { StatusBadge, type StatusBadgeProps } from './StatusBadge';
export { WipeLine, type WipeLineProps } from './WipeLine';
