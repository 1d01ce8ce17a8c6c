// The platform's public facts: operator, payments and what the web site shows. Payments run in test mode
// in the stand-in.
export const platformInfo = {
  name: 'KELU Velka',
  owner: 'Tamra Hallorine',
  ownerShort: 'KELU',
  operator: 'Tamra Hallorine, sole proprietor',
  contactEmail: 'support@kelu-velka.test',
  operatorTaxId: '3400012345',
  operatorAddress: '12 Prykladna St., Kyiv, 01001, Ukraine',
  operatorRegistry: 'Unified State Register record 2 000 000 0000 000001',
  currency: 'EUR',
  paymentProvider: 'wayforpay',
  cryptoProvider: 'coingate',
  paymentMethods: ['card', 'crypto'],
  paymentsAvailable: true,
  paymentsTestMode: true,
  subscriptionsAvailable: false,
  hasDemoServers: true,
  publicBans: 'stats',
  banRetentionDays: 365,
};
