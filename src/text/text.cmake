# vokra_text target
