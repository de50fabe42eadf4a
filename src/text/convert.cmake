# vokra_convert target
