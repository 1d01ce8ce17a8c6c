import type { ButtonHTMLAttributes, MouseEvent, Ref } from 'react';
import { Icon } from './Icon';
import type { IconName } from './iconPaths';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'danger';
export type ButtonSize = 'sm' | 'md' | 'lg';

export function buttonClass(variant: ButtonVariant = 'primary', size: ButtonSize = 'md', block = false): string {
  const classes = ['kv-btn', `kv-btn-${variant}`];
  if (size !== 'md') classes.push(`kv-btn-${size}`);
  if (block) classes.push('kv-btn-block');
  return classes.join(' ');
}

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  block?: boolean;
  loading?: boolean;
  icon?: IconName;
  ref?: Ref<HTMLButtonElement>;
}

// A busy button refuses a second activation but is not `disabled`: a disabled button lets go of the
// keyboard focus, and the person who pressed it would be left on the page body. A button that must stay
// where the focus is while it is unavailable says so with aria-disabled and is refused the same way.
export function Button({
  variant = 'primary',
  size = 'md',
  block = false,
  loading = false,
  icon,
  className,
  disabled,
  type = 'button',
  onClick,
  children,
  ...rest
}: ButtonProps) {
  const classes = className ? `${buttonClass(variant, size, block)} ${className}` : buttonClass(variant, size, block);
  const busy = loading && !disabled;
  const unavailable = rest['aria-disabled'] === true || rest['aria-disabled'] === 'true';
  return (
    <button
      {...rest}
      type={type}
      className={classes}
      disabled={disabled}
      aria-disabled={busy || unavailable ? 'true' : undefined}
      aria-busy={loading ? 'true' : undefined}
      onClick={busy || unavailable ? refuseActivation : onClick}
    >
      {loading ? (
        <span className="kv-spinner" aria-hidden="true" />
      ) : (
        icon && <Icon name={icon} size={size === 'sm' ? 15 : 18} />
      )}
      {children}
    </button>
  );
}

// Also keeps a busy submit button from submitting its form again.
function refuseActivation(event: MouseEvent<HTMLButtonElement>) {
  event.preventDefault();
}
