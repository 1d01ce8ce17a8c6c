import { useEffect, type RefObject } from 'react';
import { Icon } from '../../shared/kit/Icon';
import { useLocale } from '../locale/useLocale';
import { SEARCH_MAX_LENGTH } from './catalogFilters';

export interface CatalogSearchProps {
  value: string;
  onChange: (value: string) => void;
  inputRef: RefObject<HTMLInputElement | null>;
}

function focusAndSelect(input: HTMLInputElement | null) {
  input?.focus();
  input?.select();
}

// Ctrl/Cmd+F reaches the field from anywhere on the catalog, even from another text field.
export function CatalogSearch({ value, onChange, inputRef }: CatalogSearchProps) {
  const { t } = useLocale();
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 'f') return;
      event.preventDefault();
      focusAndSelect(inputRef.current);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [inputRef]);

  return (
    <div className="catalog-search">
      <Icon name="search" size={17} />
      <input
        ref={inputRef}
        type="search"
        className="kv-input"
        placeholder={t('catalog.search')}
        aria-label={t('catalog.searchAria')}
        maxLength={SEARCH_MAX_LENGTH}
        value={value}
        onChange={(event) => onChange(event.target.value.slice(0, SEARCH_MAX_LENGTH))}
        onKeyDown={(event) => {
          if (event.key !== 'Escape' || value === '') return;
          event.preventDefault();
          onChange('');
        }}
      />
      {value !== '' && (
        <button
          type="button"
          className="catalog-search-clear"
          aria-label={t('catalog.clearSearch')}
          title={t('catalog.clearSearch')}
          onClick={() => {
            onChange('');
            inputRef.current?.focus();
          }}
        >
          <Icon name="x" size={16} />
        </button>
      )}
    </div>
  );
}
