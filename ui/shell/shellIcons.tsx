import { BrandMark as Brand, Icon, type IconName } from '../controls/Icon';
import type { ViewId } from './shellState';

const navIcons: Record<ViewId, IconName> = {
  home: 'home',
  quran: 'book',
  listen: 'headphones',
  adhkar: 'beads',
  prayer: 'compass',
  account: 'user',
};

export function NavIcon({ view }: { view: ViewId }) {
  return <Icon name={navIcons[view]} size={15} />;
}

export const BrandMark = Brand;
export const SearchIcon = () => <Icon name="search" size={16} />;
export const GearIcon = () => <Icon name="gear" size={16} />;
