# The exchange interfaces: their class functions live in src/QORExchangeInterfaces.cpp, which is
# already the first class of QOR_EXCHANGE_CLASSES; nothing more to add.
