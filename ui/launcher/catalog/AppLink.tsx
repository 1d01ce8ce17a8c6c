import { createContext, useContext, type MouseEvent } from 'react';
import type { CardLinkProps } from '../../shared/servers/ServerCard';

// How an in-app link moves: the grid that draws the links decides where an address leads.
export const LinkContext = createContext<(href: string) => void>(() => {});

// A real anchor (so it reads and focuses as a link) whose plain click navigates inside the app; clicks with
// a modifier or another button are left to the web view.
export function AppLink({ href, className, children, onClick, ...rest }: CardLinkProps) {
  const navigate = useContext(LinkContext);
  const click = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (event.defaultPrevented || event.button !== 0) return;
    if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    navigate(href);
  };
  return (
    <a {...rest} href={href} className={className} onClick={click}>
      {children}
    </a>
  );
}
